#pragma once
// GPIB through the Contec board library ("ApiGpib1"). The Contec network
// adapter (CGpibCTNet) uses the same calls from its own library.

#include "instrument/link/BoardLibrary.h"
#include "instrument/link/LinkTransport.h"

namespace ivra {

class CGpibCT : public LinkTransport {
public:
    CGpibCT();
    ~CGpibCT() override;
    int Open() override { return open(false); }
    int OpenAlternate() override { return open(true); }
    int Close() override;
    int SendLine(const QString& command) override;
    int ReadLine(QString& reply) override;
    int ReadBytes(char* buffer, int length, int& received) override;
    int WriteBytes(const char* buffer, int length) override;
    bool isOpen() const override { return m_open; }
    void ReportError() const override;

    void setHost(const QString& host) { m_host = host; }

protected:
    CGpibCT(const QString& libraryName, bool network);

private:
    int open(bool alternate);
    int openNetwork();
    int fail(int code);
    int ownAddress();
    int listen(char* buffer, int* length);

    BoardLibrary m_lib;
    bool m_network;
    QString m_host;
    bool m_open = false;
};

} // namespace ivra
