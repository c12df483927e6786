// A stand-in for the GPIB board libraries: exports the entry points of every
// maker's library, records each call, and forwards command lines to an
// instrument on 127.0.0.1 (a fake or the simulated instrument). Built once per
// library name so each transport binds "its" library.

#include <arpa/inet.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

// C linkage with default visibility lets a loader find each entry point by its plain symbol name.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// g_mutex guards all the state below. Every exported function holds it for its whole body, so
// calls from several threads are recorded one at a time.
std::mutex g_mutex;
// One line per call, in call order. fake_calls hands out a copy and fake_reset clears it.
std::string g_calls;
// Results set by fake_set_result, keyed by function name; they override the computed result.
std::map<std::string, int> g_results;
// The loopback TCP port of the instrument. A value of 0 or less means there is no instrument, so
// every send and receive fails.
int g_port = 0;
// The connection is opened on the first send or receive and kept until fake_reset.
int g_socket = -1;
// The last error and byte count of the NI-488.2 calls, read back through ThreadIberr and
// ThreadIbcntl.
int g_iberr = 0;
long g_ibcntl = 0;
// The value that GpBoardsts reports for item 10; every other item reports 0.
int g_status10 = 0;

void record(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void record(const char* fmt, ...)
{
    // vsnprintf cuts any line longer than 511 characters. Callers must already hold g_mutex.
    char line[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    g_calls += line;
    g_calls += '\n';
}

// An injected result for the call, or the given default.
int result(const char* fn, int otherwise)
{
    const auto it = g_results.find(fn);
    // For example, after fake_set_result("gp_wrt", 5), gp_wrt returns 5 even when its send
    // succeeds; the send still happens.
    return it == g_results.end() ? otherwise : it->second;
}

bool connectInstrument()
{
    if (g_socket >= 0) {
        return true;
    }
    if (g_port <= 0) {
        return false;
    }
    g_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(g_port));
    // A failed connect closes the socket and resets g_socket, so the next call tries to connect
    // again.
    if (::connect(g_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(g_socket);
        g_socket = -1;
        return false;
    }
    return true;
}

// Sends the bytes as one line (LF added when missing).
bool sendLine(const char* data, long length)
{
    if (!connectInstrument()) {
        return false;
    }
    // "*IDN?" with length 5 becomes "*IDN?\n", "*IDN?\n" goes out as it is, and length 0 sends a
    // lone LF. MSG_NOSIGNAL stops a closed peer from raising SIGPIPE, and a short send counts as a
    // failure.
    std::string line(data, static_cast<size_t>(length));
    if (line.empty() || line.back() != '\n') {
        line += '\n';
    }
    return ::send(g_socket, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
}

// Reads one line including its LF; -1 on time-out or a closed connection.
long receiveLine(char* buffer, long capacity)
{
    if (!connectInstrument()) {
        return -1;
    }
    // Reading one byte at a time consumes nothing past the LF, and each byte waits at most 1000
    // ms. If capacity fills first, the result is capacity with no LF. The buffer is never
    // NUL-terminated.
    long n = 0;
    while (n < capacity) {
        pollfd p{g_socket, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) {
            return -1;
        }
        char c = 0;
        if (::recv(g_socket, &c, 1, 0) != 1) {
            return -1;
        }
        buffer[n++] = c;
        if (c == '\n') {
            break;
        }
    }
    return n;
}

long stripEnding(char* buffer, long n)
{
    // Every trailing CR and LF is replaced by NUL; for example, "OK\r\n" with n 4 gives 2.
    while (n > 0 && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r')) {
        buffer[--n] = '\0';
    }
    return n;
}

} // namespace

// ---- control, for the tests --------------------------------------------
FAKE_EXPORT void fake_reset(int port)
{
    // Clears the recorded calls, injected results and board status, drops the connection and sets
    // the port for the next connection, so each test starts from the same state.
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.clear();
    g_results.clear();
    if (g_socket >= 0) {
        ::close(g_socket);
    }
    g_socket = -1;
    g_port = port;
    g_status10 = 0;
}
FAKE_EXPORT const char* fake_calls()
{
    // The static copy keeps the returned pointer valid after the lock is released, until the next
    // fake_calls call.
    static std::string copy;
    std::lock_guard<std::mutex> lock(g_mutex);
    copy = g_calls;
    return copy.c_str();
}
FAKE_EXPORT void fake_set_result(const char* fn, int value)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_results[fn] = value;
}
FAKE_EXPORT void fake_set_status10(int value)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_status10 = value;
}

// ---- Ratoc --------------------------------------------------------------
FAKE_EXPORT int gp_init(int board, int io, int irq)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("gp_init(%d,%d,%d)", board, io, irq);
    // The Ratoc calls return 0 unless a result is injected; the transfer calls return 1 when the
    // instrument cannot be reached.
    return result("gp_init", 0);
}
FAKE_EXPORT int gp_cli()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("gp_cli()");
    return result("gp_cli", 0);
}
FAKE_EXPORT int gp_ren()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("gp_ren()");
    return result("gp_ren", 0);
}
FAKE_EXPORT int gp_delm(const char* mode, int code)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("gp_delm(%s,0x%X)", mode, code);
    return result("gp_delm", 0);
}
FAKE_EXPORT int gp_tmout(int ms)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("gp_tmout(%d)", ms);
    return result("gp_tmout", 0);
}
FAKE_EXPORT int gp_wrt(const char* address, const char* text)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("gp_wrt(%s,%s)", address, text);
    // gp_wrt measures its text with strlen, so the text must be NUL-terminated; gp_tfrout uses the
    // length it is given.
    return result("gp_wrt", sendLine(text, static_cast<long>(std::strlen(text))) ? 0 : 1);
}
FAKE_EXPORT int gp_red(const char* address, char* buffer, int length)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("gp_red(%s,%d)", address, length);
    // The line read here keeps its LF and gets no NUL; only the Interface and Contec reads strip
    // the ending.
    return result("gp_red", receiveLine(buffer, length) >= 0 ? 0 : 1);
}
FAKE_EXPORT int gp_tfrin(const char* address, int length, char* buffer)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("gp_tfrin(%s,%d)", address, length);
    return result("gp_tfrin", receiveLine(buffer, length) >= 0 ? 0 : 1);
}
FAKE_EXPORT int gp_tfrout(const char* address, int length, const char* data)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("gp_tfrout(%s,%d)", address, length);
    return result("gp_tfrout", sendLine(data, length) ? 0 : 1);
}

// ---- Interface Corporation ------------------------------------------------
FAKE_EXPORT int PciGpibExInitBoard(int board, int mode)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("PciGpibExInitBoard(%d,%d)", board, mode);
    return result("PciGpibExInitBoard", 0);
}
FAKE_EXPORT int PciGpibExFinishBoard(int board)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("PciGpibExFinishBoard(%d)", board);
    return result("PciGpibExFinishBoard", 0);
}
FAKE_EXPORT int PciGpibExSetConfig(int board, const char* config)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("PciGpibExSetConfig(%d,%s)", board, config);
    return result("PciGpibExSetConfig", 0);
}
FAKE_EXPORT int PciGpibExSetIfc(int board, int time)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("PciGpibExSetIfc(%d,%d)", board, time);
    return result("PciGpibExSetIfc", 0);
}
FAKE_EXPORT int PciGpibExSetRen(int board)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("PciGpibExSetRen(%d)", board);
    return result("PciGpibExSetRen", 0);
}
FAKE_EXPORT int PciGpibExMastSendData(int board, int* addresses, int length, const char* data, int)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // addresses[0] and addresses[1] are read, so the caller's array needs at least two entries. A
    // failed send gives -13.
    record("PciGpibExMastSendData(%d,{%d,%d},%d)", board, addresses[0], addresses[1], length);
    return result("PciGpibExMastSendData", sendLine(data, length) ? 0 : -13);
}
FAKE_EXPORT int PciGpibExMastRecvData(int board, int* addresses, int* length, char* buffer, int)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("PciGpibExMastRecvData(%d,{%d,%d})", board, addresses[0], addresses[1]);
    // *length holds the buffer capacity on entry and the length without the line ending on return.
    // It is left unchanged on failure, which gives -14.
    const long n = receiveLine(buffer, *length);
    if (n < 0) {
        return result("PciGpibExMastRecvData", -14);
    }
    *length = static_cast<int>(stripEnding(buffer, n));
    return result("PciGpibExMastRecvData", 0);
}

// ---- Contec (board and network) -------------------------------------------
FAKE_EXPORT int GpExit()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("GpExit()");
    return result("GpExit", 0);
}
FAKE_EXPORT int GpIni()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("GpIni()");
    return result("GpIni", 0);
}
FAKE_EXPORT int GpBoardsts(int item, int* value)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("GpBoardsts(%d)", item);
    *value = item == 10 ? g_status10 : 0;
    return result("GpBoardsts", 0);
}
FAKE_EXPORT int GpIfc(int time)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("GpIfc(%d)", time);
    return result("GpIfc", 0);
}
FAKE_EXPORT int GpRen()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("GpRen()");
    return result("GpRen", 0);
}
FAKE_EXPORT int GpTimeout(int ms)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("GpTimeout(%d)", ms);
    return result("GpTimeout", 0);
}
FAKE_EXPORT int GpDelim(int delim, int eoi)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("GpDelim(%d,%d)", delim, eoi);
    return result("GpDelim", 0);
}
FAKE_EXPORT int GpComand(int* commands)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // The first three commands are logged, so the array needs at least three entries.
    record("GpComand({%d,%d,%d})", commands[0], commands[1], commands[2]);
    return result("GpComand", 0);
}
FAKE_EXPORT int GpResetren()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("GpResetren()");
    return result("GpResetren", 0);
}
FAKE_EXPORT int GpTalk(int* addresses, int length, const char* data)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("GpTalk({%d,%d,%d},%d)", addresses[0], addresses[1], addresses[2], length);
    // A failed send gives 252 here, and a failed GpListen receive gives 254.
    return result("GpTalk", sendLine(data, length) ? 0 : 252);
}
FAKE_EXPORT int GpListen(int* addresses, int* length, char* buffer)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("GpListen({%d,%d,%d})", addresses[0], addresses[1], addresses[2]);
    const long n = receiveLine(buffer, *length);
    if (n < 0) {
        return result("GpListen", 254);
    }
    *length = static_cast<int>(stripEnding(buffer, n));
    return result("GpListen", 0);
}
FAKE_EXPORT int GpSetParam(const char* host, int a, int b, int c)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("GpSetParam(%s,%d,%d,%d)", host, a, b, c);
    return result("GpSetParam", 0);
}

// ---- SICL -------------------------------------------------------------------
FAKE_EXPORT int iopen(const char* device)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("iopen(%s)", device);
    // The default handle is 7; an injected iopen result replaces the handle itself.
    return result("iopen", 7);
}
FAKE_EXPORT int itimeout(int id, long ms)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("itimeout(%d,%ld)", id, ms);
    return result("itimeout", 0);
}
FAKE_EXPORT int iclose(int id)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("iclose(%d)", id);
    return result("iclose", 0);
}
FAKE_EXPORT int iwrite(int id, const char* data, unsigned long length, int end, unsigned long* actual)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("iwrite(%d,%lu,%d)", id, length, end);
    *actual = length;
    return result("iwrite", sendLine(data, static_cast<long>(length)) ? 0 : 1);
}
FAKE_EXPORT int iread(int id, char* buffer, unsigned long length, int*, unsigned long* actual)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("iread(%d)", id);
    const long n = receiveLine(buffer, static_cast<long>(length));
    *actual = n < 0 ? 0 : static_cast<unsigned long>(n);
    return result("iread", n < 0 ? 1 : 0);
}

// ---- NI-488.2 ---------------------------------------------------------------
namespace {
constexpr int kErr = 0x8000;
constexpr int kEnd = 0x2000;
// The injected value, or else 0 on success or err on failure, becomes g_iberr. The call returns
// 0x100 only when it succeeded and nothing nonzero was injected, and kErr otherwise. For example,
// ibwrt with a failed send sets g_iberr to 6 and returns kErr.
int status(const char* fn, bool ok, int err)
{
    const int forced = result(fn, ok ? 0 : err);
    g_iberr = forced;
    return forced == 0 && ok ? 0x100 : kErr;
}
} // namespace
FAKE_EXPORT int ibdev(int board, int pad, int sad, int tmo, int eot, int eos)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("ibdev(%d,%d,%d,%d,%d,%d)", board, pad, sad, tmo, eot, eos);
    const int r = result("ibdev", 0);
    g_iberr = r;
    // Returns descriptor 3, or -1 when a nonzero result is injected.
    return r == 0 ? 3 : -1;
}
FAKE_EXPORT int ibclr(int ud)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("ibclr(%d)", ud);
    // ibclr, ibonl, ibstop, ibeos and ibtmo pass err 0, so they fail only when a nonzero result is
    // injected.
    return status("ibclr", true, 0);
}
FAKE_EXPORT int ibwrt(int ud, const void* data, long count)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("ibwrt(%d,%ld)", ud, count);
    // g_ibcntl is set to the requested count before the send, even when the send fails.
    g_ibcntl = count;
    return status("ibwrt", sendLine(static_cast<const char*>(data), count), 6);
}
FAKE_EXPORT int ibrd(int ud, void* data, long count)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("ibrd(%d)", ud);
    const long n = receiveLine(static_cast<char*>(data), count);
    g_ibcntl = n < 0 ? 0 : n;
    const int s = status("ibrd", n >= 0, 6);
    // A successful read also carries kEnd, because each read returns a whole line: 0x100 | 0x2000
    // gives 0x2100.
    return s == kErr ? s : s | kEnd;
}
FAKE_EXPORT int ibonl(int ud, int online)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("ibonl(%d,%d)", ud, online);
    return status("ibonl", true, 0);
}
FAKE_EXPORT int ibstop(int ud)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("ibstop(%d)", ud);
    return status("ibstop", true, 0);
}
FAKE_EXPORT int ibeos(int ud, int eos)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("ibeos(%d,0x%X)", ud, eos);
    return status("ibeos", true, 0);
}
FAKE_EXPORT int ibtmo(int ud, int tmo)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("ibtmo(%d,%d)", ud, tmo);
    return status("ibtmo", true, 0);
}
FAKE_EXPORT int ThreadIberr()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_iberr;
}
FAKE_EXPORT long ThreadIbcntl()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_ibcntl;
}
