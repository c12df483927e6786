#include "document/UserWaveCatalog.h"

#include "platform/NumberText.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace ivra {

QString UserWaveCatalog::pathIn(const QString& userWaveFolder)
{
    return QDir(userWaveFolder).filePath(fileName());
}

UserWaveCatalog::Slot UserWaveCatalog::parseLine(const QString& line)
{
    const QStringList fields = num::tokens(line, u"\t");
    Slot slot;
    slot.flag = fields.value(0);
    if (slot.holdsUserWave()) {
        slot.title = fields.value(1);
        slot.name = fields.value(2);
        slot.source = fields.value(3);
    }
    return slot;
}

bool UserWaveCatalog::read(const QString& userWaveFolder)
{
    clear();
    const QString path = pathIn(userWaveFolder);
    if (!QFileInfo::exists(path)) {
        return true;
    }
    const text::ReadResult file = text::readLines(path);
    if (!file.ok) {
        return false;
    }
    for (int i = 0; i < SlotCount && i < file.lines.size(); ++i) {
        m_slots[static_cast<size_t>(i)] = parseLine(file.lines.at(i));
    }
    return true;
}

const UserWaveCatalog::Slot& UserWaveCatalog::slot(int number) const
{
    static const Slot none;
    if (number < 1 || number > SlotCount) {
        return none;
    }
    return m_slots[static_cast<size_t>(number - 1)];
}

} // namespace ivra
