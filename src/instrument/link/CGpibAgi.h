/*
 * Declares a GPIB transport over the SICL library; OpenAlternate opens exactly as Open does.
 */
#pragma once
// GPIB through SICL ("sicl"): device "gpib0,<address>".

#include "instrument/link/BoardLibrary.h"
#include "instrument/link/LinkTransport.h"

namespace ivra {

class CGpibAgi final : public LinkTransport {
public:
    // Codes stored with setError; fail closes the session only for SendFailed and ReceiveFailed.
    enum Code { ConnectFailed = 1, SetupFailed = 2, SendFailed = 3, ReceiveFailed = 4, NoModule = 10 };

    CGpibAgi();
    int Open() override;
    int OpenAlternate() override { return Open(); }
    int Close() override;
    int SendLine(const QString& command) override;
    int ReadLine(QString& reply) override;
    int ReadBytes(char* buffer, int length, int& received) override;
    int WriteBytes(const char* buffer, int length) override;
    bool isOpen() const override { return m_id != 0; }
    void ReportError() const override;

private:
    int fail(Code code);
    int write(const QByteArray& bytes, int end);
    BoardLibrary m_lib;
    // SICL session id; 0 means closed, and isOpen reports that.
    int m_id = 0;
};

} // namespace ivra
