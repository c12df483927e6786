#pragma once
// The instrument models the USB link may choose: nine entries, each a model
// name, a comma and the USB product id in decimal. The installation writes them
// into a product profile of their own ("PN1" ... in its unnamed section); Ivra
// only reads them. An entry may be of any length.

#include <QString>

#include <array>

namespace ivra {

class ProductList {
public:
    static constexpr int kCount = 9;

    // The product profile of a machine kind: Mox reads "PN1" from the Mox2
    // product profile (whatever switch started the program), Duv4w "PN1" to
    // "PN9" from its own; the Lom series has a fixed entry; others have none.
    static QString profilePath(int machineKind);

    // Fills the list for the machine kind. False when the product profile
    // exists but cannot be read; the entries then stay empty.
    bool load(int machineKind, const QString& path);

    const QString& entry(int index) const;
    void setEntry(int index, const QString& text);
    // The model name: the text before the first comma.
    QString model(int index) const;
    // The USB product id: the number after the first comma (atoi), 0 without one.
    int productId(int index) const;

private:
    std::array<QString, kCount> m_entries;
};

} // namespace ivra
