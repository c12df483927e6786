#pragma once
// USBn::vendor::product::serial::INSTR over the Linux usbtmc driver: the
// device node is found by vendor, product and serial number in sysfs.

#include "instrument/link/VisaBackend.h"

#include <QString>
#include <QStringList>

namespace ivra::visa {

class UsbtmcBackend final : public Backend {
public:
    struct Device {
        QString node; // /dev/usbtmcN
        int vendor = 0;
        int product = 0;
        QString serial;
        QString resource() const; // USB0::0x%04X::0x%04X::serial::INSTR
    };

    UsbtmcBackend(int vendor, int product, QString serial);
    ~UsbtmcBackend() override;
    Status open(int timeoutMs) override;
    Status write(const char* data, std::uint32_t count, std::uint32_t* written) override;
    Status read(char* data, std::uint32_t count, std::uint32_t* received) override;
    void close() override;

    // The usbtmc devices present.
    static QList<Device> devices();
    // Where devices() looks: the usbmisc class folder and the device-node folder.
    static void setRoots(const QString& classFolder, const QString& devFolder);

private:
    int m_vendor;
    int m_product;
    QString m_serial;
    int m_fd = -1;
    bool m_kernelTimeout = false; // a real usbtmc node times out by itself
};

} // namespace ivra::visa
