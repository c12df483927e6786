#include "instrument/link/LinkTexts.h"

#include "platform/NumberText.h"

#include <array>
#include <utility>

namespace ivra::linktext {

namespace {

template <std::size_t N>
QString lookup(const std::array<std::pair<int, const char*>, N>& table, int code, const char* otherFmt)
{
    for (const auto& [c, text] : table) {
        if (c == code) {
            return QString::fromUtf8(text);
        }
    }
    return otherFmt ? num::sprintf(otherFmt, code) : QString();
}

}  // namespace

QString rs232(int code)
{
    static constexpr std::array<std::pair<int, const char*>, 7> table{{
        {0, "RS-232C:COMポートのオープンに失敗しました。"},
        {1, "RS-232C:COMポートの設定に失敗しました。"},
        {2, "RS-232C:データ送信に失敗しました。"},
        {3, "RS-232C:データ受信に失敗しました。"},
        {4, "RS-232C:データ受信に失敗しました(データなし)。"},
        {5, "RS-232C:データ受信に失敗しました(データオーバー)。"},
        {6, "RS-232C:データ受信に失敗しました(無効データ)。"},
    }};
    return lookup(table, code, nullptr);
}

QString visa(int code, bool lan)
{
    static constexpr std::array<std::pair<int, const char*>, 5> usb{{
        {1, "USB:ドライバーがインストールされていません。"},
        {2, "USB:接続に失敗しました。製造番号またはUSBドライバーの種類を確認してください。"},
        {3, "USB:送信に失敗しました。"},
        {4, "USB:受信に失敗しました。"},
        {5, "USB:初期設定に失敗しました。"},
    }};
    static constexpr std::array<std::pair<int, const char*>, 5> net{{
        {1, "VISAライブラリがインストールされていません。あるいは、VISAライブラリ上でLANが有効になっているかどうか確認"
            "してください。"},
        {2, "LAN接続に失敗しました。IPアドレス、LANケーブル、または、VISAライブラリ上でLANが有効になっているかどうか"
            "確認してください。"},
        {3, "LAN:送信に失敗しました。"},
        {4, "LAN受信に失敗しました。"},
        {5, "LAN初期設定に失敗しました。VISAライブラリ上でLANが有効になっているかどうか確認してください。"},
    }};
    return lan ? lookup(net, code, "LAN: error code %d") : lookup(usb, code, "USB: error code %d");
}

QString visaGpib(int code)
{
    static constexpr std::array<std::pair<int, const char*>, 5> table{{
        {1, "GPIB:VISAライブラリを初期化できませんでした。"},
        {2, "GPIB:接続に失敗しました。GPIB ID、GPIBアドレス、GPIBケーブルを確認してください。"},
        {3, "GPIB:送信に失敗しました。"},
        {4, "GPIB:受信に失敗しました。"},
        {5, "GPIB:初期設定に失敗しました。"},
    }};
    return lookup(table, code, "GPIB: error code %d");
}

QString visaMissing() { return QString::fromUtf8("VISAライブラリがセットアップされていません。"); }

QString unknownLinkKind(int kind)
{
    return num::sprintf("インターフェースの種類が正しくありません(%d)。インターフェース設定を確認してください。", kind);
}

QString badResourceText(const QString& text)
{
    return QString::fromUtf8("接続先の指定が正しくありません: ") + text;
}

QString gpibMissing() { return QString::fromUtf8("GPIBがセットアップされていません。"); }
QString rpGpibMissing() { return QString::fromUtf8("RP-GPIBがセットアップされていません。"); }
QString siclMissing() { return QStringLiteral("Agilent: ") + gpibMissing(); }
QString unsupportedSystem() { return QString::fromUtf8("このOSでは実行できません。"); }

QString ratoc(int code)
{
    static constexpr std::array<std::pair<int, const char*>, 11> table{{
        {1, "GPIB[Ratoc]:PCMCIA GPIB CARD のリソース情報(I/O,IRQ)を取得できません。"},
        {2, "GPIB[Ratoc]:GPIB CARD の初期化ができませんでした。"},
        {3, "GPIB[Ratoc]:IFCエラー"},
        {4, "GPIB[Ratoc]:RENエラー"},
        {5, "GPIB[Ratoc]:タイムアウト設定エラー"},
        {6, "GPIB[Ratoc]:デバイスクリアエラー"},
        {7, "GPIB[Ratoc]:デリミタ設定エラー"},
        {8, "GPIB[Ratoc]:リモート設定エラー"},
        {9, "GPIB[Ratoc]:ＧＰＩＢ送信エラー"},
        {10, "GPIB[Ratoc]:ＧＰＩＢ受信エラー"},
        {11, "GPIB[Ratoc]:ローカル設定エラー"},
    }};
    return lookup(table, code, "GPIB[Ratoc]: error code %d");
}

QString interfaceCorp(int code)
{
    static constexpr std::array<std::pair<int, const char*>, 16> table{{
        {-999, "GPIB[Interface]:ボードが存在しない,またはボードのＩ／Ｏポートに異常があります。"},
        {-998, "GPIB[Interface]:割り込みが使用できません。"},
        {-997, "GPIB[Interface]:タイマ設定に失敗しました。"},
        {-996, "GPIB[Interface]:ドライバ側のページ確保ができませんでした。"},
        {-995, "GPIB[Interface]:ボードの使用終了ができませんでした。"},
        {-50, "GPIB[Interface]:システムコントローラではありません。"},
        {-22, "GPIB[Interface]:設定変更できませんでした。"},
        {-20, "GPIB[Interface]:現在バスが占有中です(非同期入出力中)。"},
        {-16, "GPIB[Interface]:ＩＦＣ受信による強制終了。"},
        {-14, "GPIB[Interface]:タイムアウトが発生しました。"},
        {-13, "GPIB[Interface]:データ送信に失敗しました。"},
        {-12, "GPIB[Interface]:データ受信に失敗しました。"},
        {-7, "GPIB[Interface]:バス・コマンドの送出に失敗しました。"},
        {-4, "GPIB[Interface]:スレーブモードでは使用できません。"},
        {-2, "GPIB[Interface]:入力パラメータに間違いがあります。"},
        {-1, "GPIB[Interface]:ボードアクセス番号が違うか、ボードの初期化を再度行っています。"},
    }};
    return lookup(table, code, "GPIB[Interface]: error code %d");
}

QString nationalInstruments(int code)
{
    static constexpr std::array<std::pair<int, const char*>, 16> table{{
        {0, "GPIB[National Instruments]:セットアップされていません。"},
        {1, "GPIB[National Instruments]:ＧＰＩＢコマンドの送出に失敗しました。"},
        {2, "GPIB[National Instruments]:ケーブルが,デバイスと正常につながれていないバスとつながっている可能性があります。"},
        {3, "GPIB[National Instruments]:アドレスが適切でない可能性があります。"},
        {4, "GPIB[National Instruments]:入力パラメータに間違いがあります。"},
        {5, "GPIB[National Instruments]:ＧＰＩＢボードがシステムコントローラとして機能していません。"},
        {6, "GPIB[National Instruments]:タイムアウトが発生しました。"},
        {7, "GPIB[National Instruments]:ＧＰＩＢボードのＩ／Ｏポートに異常があります。"},
        {8, "GPIB[National Instruments]:ＧＰＩＢのデータ領域を越えて,データを転送しようとしました。"},
        {10, "GPIB[National Instruments]:非同期の入出力処理操作が正常に終了しませんでした。"},
        {11, "GPIB[National Instruments]:ファイルシステムに実行能力がありません。"},
        {12, "GPIB[National Instruments]:ファイル操作を行おうとしましたが,正常に読み書き,または終了ができませんでした。"},
        {14, "GPIB[National Instruments]:ＧＰＩＢバスコマンドの送出に失敗しました。またはその間にタイムアウトが発生しました。"},
        {15, "GPIB[National Instruments]:シリアルポールステータスバイトのキューがオーバーフローしています。"},
        {16, "GPIB[National Instruments]:ＳＲＱをアサートしている可能性があります。"},
        {20, "GPIB[National Instruments]:受信データ域オーバーか,どのデバイスもサービスリクエストをしていませんでした。"},
    }};
    return lookup(table, code, "GPIB[National Instruments]: error code %d");
}

QString contec(int code)
{
    static constexpr std::array<std::pair<int, const char*>, 12> table{{
        {3, "GPIB[Contec]:ＦＩＦＯ内に受信データ残りあり。"},
        {80, "GPIB[Contec]:Ｉ／Ｏアドレスエラー。"},
        {82, "GPIB[Contec]:セットアップされていません(レジストリ設定エラー)。"},
        {128, "GPIB[Contec]:受信データ域オーバー,ＲＱＳビットを受信できなかった。"},
        {140, "GPIB[Contec]:非同期関数の実行中。"},
        {240, "GPIB[Contec]:ＥＳＣキーが押された。"},
        {242, "GPIB[Contec]:アドレス指定の間違い。"},
        {243, "GPIB[Contec]:バッファ指定エラー。"},
        {252, "GPIB[Contec]:ＧＰＩＢエラー。"},
        {253, "GPIB[Contec]:受信データがありません。"},
        {254, "GPIB[Contec]:タイムアウト。"},
        {255, "GPIB[Contec]:不正呼び出し,パラメーターエラー。"},
    }};
    return lookup(table, code, "GPIB[Contec]: error code %d");
}

QString contecNet(int code)
{
    static constexpr std::array<std::pair<int, const char*>, 9> table{{
        {80, "RP-GPIB[Contec]:初期化未実行エラー。(エラーコード80)"},
        {82, "RP-GPIB[Contec]:設定ユーティリティが未実行。(エラーコード82)"},
        {101, "RP-GPIB[Contec]:アクセスエラー。設定ユーティリティにてIPアドレスを確認してください。(エラーコード101)"},
        {128, "RP-GPIB[Contec]:受信データ域オーバー。(エラーコード128)"},
        {200, "RP-GPIB[Contec]:スレッド生成エラー。(エラーコード200)"},
        {252, "RP-GPIB[Contec]:GPIBエラー。機器のGPIBアドレス、GPIBケーブルを確認してください。(エラーコード252)"},
        {253, "RP-GPIB[Contec]:受信データがありません。(エラーコード253)"},
        {254, "RP-GPIB[Contec]:タイムアウト。(エラーコード254)"},
        {255, "RP-GPIB[Contec]:パラメータエラー。(エラーコード255)"},
    }};
    return lookup(table, code, "GPIB[Contec]: error code %d");
}

QString sicl(int code)
{
    static constexpr std::array<std::pair<int, const char*>, 5> table{{
        {1, "Agilent: GPIB接続に失敗しました。"},
        {2, "Agilent: GPIB設定ができません。"},
        {3, "Agilent: GPIBデータ送信に失敗しました。"},
        {4, "Agilent GPIBデータ受信に失敗しました。"},
        {10, "Agilent GPIBモジュールにアクセスきません。"},
    }};
    const QString text = lookup(table, code, nullptr);
    return text.isEmpty() ? QString::fromUtf8("Agilent GPIBエラー。") : text;
}

}  // namespace ivra::linktext
