#pragma once
// The profile keys of a direct-control dialog's values as one table: each
// key's name, type, format and default, and where its value lives. The
// direct-control dialogs of every series keep their values under one shared
// set of keys of section "Config", each giving a key the meaning and default
// of its own series; an index another series left outside this dialog's
// items reads as the default, so it never reaches a command table. A real is
// held to the range its edit accepts (a text that is no number reads as the
// default), so a hand-edited 1e299 neither shows nor goes back as a
// 300-digit number.
//
//   static const DirectKeyTable<MySettings> table = {
//       DirectKeyTable<MySettings>::real("DirectVolt", "%.3f", 0.0, [](auto& s) -> double& { return s.volt; }),
//       DirectKeyTable<MySettings>::integer("nMode", 0, 0, 3, [](auto& s) -> int& { return s.nMode; })};
//   table.load(settings, profile);
//   table.write(settings, profile, {"DirectVolt"});

#include "platform/NumberText.h"
#include "platform/Profile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <limits>
#include <vector>

namespace ivra {

// The range of the edits of limits, steps and set values that have none of
// their own: far beyond any instrument's value, and short in every format.
inline constexpr double kDirectRealLimit = num::kCommandLimit;

template <typename S> class DirectKeyTable {
public:
    struct Key {
        QString name;
        bool real = false;
        const char* format = nullptr;         // reals
        double byDefault = 0.0;               // what a missing key gives
        int low = 0, high = 0;                // ints: the items of the key's control
        double realLow = 0.0, realHigh = 0.0; // reals: the range of the key's edit
        // Reals: a value of 0 or less reads as the default, and a positive
        // value its format would round to 0 is stored as the format's
        // smallest step (a step of the set-point groups is never 0).
        bool positive = false;
        std::function<double&(S&)> realField;
        std::function<int&(S&)> intField;
    };

    static constexpr int kAnyLow = std::numeric_limits<int>::min();
    static constexpr int kAnyHigh = std::numeric_limits<int>::max();
    // A real whose edit takes [-kDirectRealLimit, kDirectRealLimit].
    static Key real(const char* name, const char* format, double byDefault, std::function<double&(S&)> field)
    {
        return ranged(name, format, byDefault, -kDirectRealLimit, kDirectRealLimit, std::move(field));
    }
    // A real whose edit takes [low, high].
    static Key ranged(const char* name, const char* format, double byDefault, double low, double high,
                      std::function<double&(S&)> field)
    {
        Key k;
        k.name = QString::fromLatin1(name);
        k.real = true;
        k.format = format;
        k.byDefault = byDefault;
        k.realLow = low;
        k.realHigh = high;
        k.realField = std::move(field);
        return k;
    }
    // A step: positive, never stored as 0.
    static Key step(const char* name, const char* format, double byDefault, std::function<double&(S&)> field)
    {
        Key k = real(name, format, byDefault, std::move(field));
        k.positive = true;
        return k;
    }
    static Key integer(const char* name, int byDefault, int low, int high, std::function<int&(S&)> field)
    {
        Key k;
        k.name = QString::fromLatin1(name);
        k.byDefault = byDefault;
        k.low = low;
        k.high = high;
        k.intField = std::move(field);
        return k;
    }
    // An int any value of which is kept (a column code).
    static Key anyInteger(const char* name, int byDefault, std::function<int&(S&)> field)
    {
        return integer(name, byDefault, kAnyLow, kAnyHigh, std::move(field));
    }

    DirectKeyTable(std::initializer_list<Key> keys) : m_keys(keys) {}
    void append(const DirectKeyTable& other) { m_keys.insert(m_keys.end(), other.m_keys.begin(), other.m_keys.end()); }
    const std::vector<Key>& keys() const { return m_keys; }

    // Reads every key of section "Config".
    void load(S& s, const Profile& profile) const
    {
        for (const Key& key : m_keys) {
            if (key.real) {
                const double v = profile.getReal(section(), key.name, key.byDefault, key.realLow, key.realHigh);
                key.realField(s) = key.positive && !(v > 0.0) ? key.byDefault : v;
                continue;
            }
            const int v = profile.getInt(section(), key.name, int(key.byDefault));
            key.intField(s) = v >= key.low && v <= key.high ? v : int(key.byDefault);
        }
    }

    // Writes the named keys in their formats, in the order named.
    void write(const S& s, Profile& profile, const QStringList& names) const
    {
        S& self = const_cast<S&>(s); // the accessors serve load and write alike; nothing is changed
        for (const QString& name : names) {
            for (const Key& key : m_keys) {
                if (key.name != name) {
                    continue;
                }
                if (!key.real) {
                    profile.writeInt(section(), key.name, key.intField(self));
                    continue;
                }
                const double v = key.realField(self);
                profile.writeReal(section(), key.name, key.positive ? heldAboveZero(v, key.format) : v, key.format);
            }
        }
    }

    static QString section() { return QStringLiteral("Config"); }

private:
    // A positive value that its format would write as 0: the format's
    // smallest step.
    static double heldAboveZero(double v, const char* format)
    {
        if (!(v > 0.0)) {
            return v;
        }
        const QString text = num::format(format, {v});
        if (num::toDouble(text) > 0.0) {
            return v;
        }
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        const int decimals = point < 0 ? 0 : int(text.size() - point - 1);
        double smallest = 1.0;
        for (int i = 0; i < decimals; ++i) {
            smallest /= 10.0;
        }
        return smallest;
    }

    std::vector<Key> m_keys;
};

} // namespace ivra
