/*
 * Canned answers from a well-behaved Narla for a scripted link, and a progress recorder that keeps
 * every position it is given and counts the pumps.
 */
#pragma once
// A well-behaved Narla for the scripted link, with replies a test can change,
// and a progress recorder.

#include "instrument-exchange/ScriptedLink.h"
#include "instrument/roles/TransferProgress.h"

#include <QList>
#include <QString>

#include <map>

namespace ivra::test {

struct NarlaReplies {
    std::map<QString, QString> replies = {{"IDN?", "NARLA500 VER2.20"},
                                          {"OPT?", "0"},
                                          {"ERR?", "000"},
                                          {"OUT?", "0"},
                                          {"MOD?", "0"},
                                          {"RUNNING?", "001"},
                                          {"SELFTEST?", "OK"},
                                          {"IOUT?", "1.00"},
                                          {"VOUT?", "100.0"},
                                          {"WATT?", "100.0"},
                                          {"SEQEND?", "0"},
                                          {"SEQLOOP?", "1"}};
    // Looks each query up by its exact text; any query not in the map gets one fixed step
    // read-back line. The responder captures this, so the replies must outlive the link's use, and
    // entries changed after attach still take effect.
    void attach(ScriptedLink& link)
    {
        link.responder = [this](const QString& q) {
            const auto it = replies.find(q);
            return it != replies.end() ? it->second : QStringLiteral("0,50.000,0,100.000,0,0,1.0,0,0,0,0,0,1");
        };
    }
};

class RecordedProgress final : public TransferProgress {
public:
    void setPosition(int position) override { positions << position; }
    void pump() override { ++pumps; }
    QList<int> positions;
    int pumps = 0;
};

} // namespace ivra::test
