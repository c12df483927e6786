#pragma once
// Builders of command-table entries that the Duv4w, Zok and Rin dialects
// share: queries and commands without parameters, number, whole-number,
// keyword and on/off settings with their queries, the output switch, the
// measurement queries, the selection of the program to edit and the program
// run state (which the Mox dialect shares too); and those of the line
// commands of the Narla, Narw and Hov: the error query and the measuring
// kinds.

#include "CommandTable.h"
#include "ErrorQueue.h"
#include "platform/NumberText.h"

#include <QByteArray>

#include <array>
#include <functional>
#include <vector>

namespace ivra::sim::series {

inline QByteArray numberText(const char* format, double v)
{
    return num::sprintf(format, v).toLatin1();
}

inline QByteArray integerText(long long v)
{
    return num::sprintf("%lld", v).toLatin1();
}

// Parameter i as a number in [lo, hi]; false after the error.
inline bool inRange(Call& c, int i, double lo, double hi, double* v)
{
    if (!c.number(i, v)) {
        return false;
    }
    if (*v < lo || *v > hi) {
        c.fail(scpi_error::kDataOutOfRange);
        return false;
    }
    return true;
}

// A query without parameters.
inline void query(CommandTable& t, const char* pattern, std::function<QByteArray()> f)
{
    t.add(pattern, [f = std::move(f)](Call& c) {
        if (c.expect(0, 0)) {
            c.reply(f());
        }
    });
}

// A command without parameters.
inline void command(CommandTable& t, const char* pattern, std::function<void()> f)
{
    t.add(pattern, [f = std::move(f)](Call& c) {
        if (c.expect(0, 0)) {
            f();
        }
    });
}

// "ERR?" of the line commands: the oldest error's number without its sign
// in three digits ("000": none).
inline void lineErrorQuery(CommandTable& t, std::function<ErrorQueue&()> errors)
{
    query(t, "ERR?", [errors = std::move(errors)] {
        const int code = errors().popCode();
        return num::sprintf("%03d", (code < 0 ? -code : code) % 1000).toLatin1();
    });
}

// The measuring kinds of the AC sources' line commands: VMRMS, VMPK and
// VMAVE set *voltMeasure to 0, 1 and 2, IMRMS, IMPK and IMAVE *currMeasure.
inline void measuringKinds(CommandTable& t, int* voltMeasure, int* currMeasure)
{
    struct Kind {
        const char* volt;
        const char* curr;
        int kind;
    };
    static constexpr Kind kinds[] = {{"VMRMS", "IMRMS", 0}, {"VMPK", "IMPK", 1}, {"VMAVE", "IMAVE", 2}};
    for (const Kind& k : kinds) {
        const int kind = k.kind;
        command(t, k.volt, [voltMeasure, kind] { *voltMeasure = kind; });
        command(t, k.curr, [currMeasure, kind] { *currMeasure = kind; });
    }
}

// A setting's handler: takes the value, or gives the error code that
// refuses it (0: taken).
template <typename T> using Setter = std::function<int(T)>;

// One parameter that Call reads as a T (number or integer) in [lo, hi]
// (else -222).
template <typename T>
void rangedSetting(CommandTable& t, const char* pattern, T lo, T hi, bool (Call::*read)(int, T*), Setter<T> set)
{
    t.add(pattern, [lo, hi, read, set = std::move(set)](Call& c) {
        T v{};
        if (!c.expect(1, 1) || !(c.*read)(0, &v)) {
            return;
        }
        if (v < lo || v > hi) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        if (const int error = set(v)) {
            c.fail(error);
        }
    });
}
inline void numberSetting(CommandTable& t, const char* pattern, double lo, double hi, Setter<double> set)
{
    rangedSetting<double>(t, pattern, lo, hi, &Call::number, std::move(set));
}
inline void integerSetting(CommandTable& t, const char* pattern, int lo, int hi, Setter<int> set)
{
    rangedSetting<int>(t, pattern, lo, hi, &Call::integer, std::move(set));
}

// The program the model has selected for editing, or null after the error
// when it runs (a model with editable() and editProgram()).
template <typename Model> auto editableProgram(Call& c, Model& model) -> decltype(&model.editProgram())
{
    if (!model.editable()) {
        c.fail(scpi_error::kSettingsConflict); // the program is running
        return nullptr;
    }
    return &model.editProgram();
}

// A number setting kept in *target, with its query.
inline void numberValue(CommandTable& t, const char* pattern, const char* queryPattern, double* target, double lo,
                        double hi, const char* format)
{
    numberSetting(t, pattern, lo, hi, [target](double v) {
        *target = v;
        return 0;
    });
    query(t, queryPattern, [target, format] { return numberText(format, *target); });
}

// One of the keywords (SCPI notation: "MEDium" takes MED and MEDIUM); set
// gets its index. The query answers words[get()].
inline void keywordSetting(CommandTable& t, const char* pattern, const char* queryPattern,
                           std::vector<const char*> keywords, std::vector<const char*> words, Setter<int> set,
                           std::function<int()> get)
{
    t.add(pattern, [keywords = std::move(keywords), set = std::move(set)](Call& c) {
        if (!c.expect(1, 1)) {
            return;
        }
        for (size_t k = 0; k < keywords.size(); ++k) {
            if (CommandTable::keywordMatches(keywords[k], c.parameters()[0])) {
                if (const int error = set(int(k))) {
                    c.fail(error);
                }
                return;
            }
        }
        c.fail(scpi_error::kIllegalParameter);
    });
    query(t, queryPattern,
          [words = std::move(words), get = std::move(get)] { return QByteArray(words[size_t(get())]); });
}

// ON, OFF, 1, 0, with the query answering in the numeric form ("1" or "0").
inline void onOffSetting(CommandTable& t, const char* pattern, const char* queryPattern, Setter<bool> set,
                         std::function<bool()> get)
{
    t.add(pattern, [set = std::move(set)](Call& c) {
        bool on = false;
        if (c.expect(1, 1) && c.boolean(0, &on)) {
            if (const int error = set(on)) {
                c.fail(error);
            }
        }
    });
    query(t, queryPattern, [get = std::move(get)] { return QByteArray(get() ? "1" : "0"); });
}

// The output (or a load's input): switching on is refused (-221) while a
// protection holds, which set tells by giving false.
inline void outputSwitch(CommandTable& t, std::function<bool(bool)> set, std::function<bool()> get)
{
    onOffSetting(
        t, "OUTPut[:STATe]", "OUTPut[:STATe]?",
        [set = std::move(set)](bool on) { return set(on) ? 0 : scpi_error::kSettingsConflict; }, std::move(get));
}

// "MEAS:CURR?", "MEAS:VOLT?" and "MEAS:POW?" of read() (current, voltage,
// power), each with the format.
inline void measureQueries(CommandTable& t, const char* format, const std::function<std::array<double, 3>()>& read)
{
    static const char* const patterns[] = {"MEASure[:SCALar]:CURRent[:DC]?", "MEASure[:SCALar]:VOLTage[:DC]?",
                                           "MEASure[:SCALar]:POWer[:DC]?"};
    for (size_t i = 0; i < 3; ++i) {
        query(t, patterns[i], [read, format, i] { return numberText(format, read()[i]); });
    }
}

// The measurement queries of a model's measure() (volt, curr and power).
template <typename Model> void modelMeasureQueries(CommandTable& t, const char* format, Model& model)
{
    measureQueries(t, format, [&model] {
        const auto r = model.measure();
        return std::array<double, 3>{r.curr, r.volt, r.power};
    });
}

// "PROGram:NAME n" (1 to count) selects the program to edit; its query.
template <typename Model> void programSelection(CommandTable& t, Model& model, int count)
{
    integerSetting(t, "PROGram:NAME", 1, count, [&model](int n) {
        model.selectProgram(n);
        return 0;
    });
    query(t, "PROGram:NAME?", [&model] { return integerText(model.selectedProgram()); });
}

// RUN, STOP, PAUSe or CONTinue of the model's program (start(), stop(),
// pause(), resume()); a change the model refuses gives -221.
template <typename Model> void programState(CommandTable& t, const char* pattern, Model& model)
{
    t.add(pattern, [&model](Call& c) {
        int k = 0;
        if (!c.expect(1, 1) || !c.keyword(0, {"RUN", "STOP", "PAUSe", "CONTinue"}, &k)) {
            return;
        }
        bool ok = true;
        switch (k) {
        case 0:
            ok = model.start();
            break;
        case 1:
            model.stop();
            break;
        case 2:
            ok = model.pause();
            break;
        default:
            ok = model.resume();
            break;
        }
        if (!ok) {
            c.fail(scpi_error::kSettingsConflict);
        }
    });
}

} // namespace ivra::sim::series
