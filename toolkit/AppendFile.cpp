/*
 * Writes rows straight to a file descriptor and keeps in FSize the length up to the last whole
 * row, the point a partly written row is cut back to. The constructor and Write report system
 * errors through Fail, which closes the file and throws; a handle of -1 then makes later writes
 * throw.
 */
#include "toolkit/AppendFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include "toolkit/private/FileLimits.h"

void IgnoreFileSizeSignal() {
    static const bool Once = [] {
        // By default this signal ends the program at the file size limit; ignored, the write fails
        // with EFBIG instead.
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)Once;
}

namespace {

int64_t Now() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TAppendFile::TAppendFile(const String& FileName) : FFileName(FileName) {
    IgnoreFileSizeSignal();
    FHandle = ::open(FileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0) Fail(errno);
    FSynced = Now();
}

TAppendFile::~TAppendFile() {
    if (FHandle < 0) return;
    ::fdatasync(FHandle);
    ::close(FHandle);
}

void TAppendFile::Fail(int Code) {
    if (FHandle >= 0) {
        // What is kept is on the disk before the caller says so.
        ::fdatasync(FHandle);
        ::close(FHandle);
        FHandle = -1;
    }
    throw EFileError("\"" + FFileName + "\" could not be written: " + std::strerror(Code) + ".");
}

void TAppendFile::Write(const std::string& Row) {
    if (FHandle < 0) throw EFileError("\"" + FFileName + "\" is no longer being written.");
    size_t Done = 0;
    while (Done < Row.size()) {
        const ssize_t N = ::write(FHandle, Row.data() + Done, Row.size() - Done);
        if (N > 0) {
            Done += size_t(N);
            continue;
        }
        if (N < 0 && errno == EINTR) continue;
        // A full disk takes what fits and refuses the rest: what fitted goes again.
        const int Code = N < 0 ? errno : ENOSPC;
        // With FSize at 100 and 30 of a 50-byte row written, this cuts 130 bytes back to 100.
        if (Done > 0) (void)::ftruncate(FHandle, FSize);
        Fail(Code);
    }
    FSize += int64_t(Row.size());
    const int64_t At = Now();
    if (At - FSynced >= 1000) {
        FSynced = At;
        // EINVAL and EROFS mean that this kind of file cannot be synced, so the rows still count
        // as written.
        if (::fdatasync(FHandle) != 0 && errno != EINVAL && errno != EROFS) Fail(errno);
    }
}
