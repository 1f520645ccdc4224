#pragma once
// TAppendFile: a file written a row at a time, for a record that must outlive a crash of
// the program or of the machine. Each row goes to the system as it is given, so a crash
// of the program loses nothing written; the system is asked to put the rows on the disk at
// least once a second, and at the end, so a power cut loses at most the last second. The
// file never ends in part of a row: a row that does not fit (a full disk, the user's limit
// on a file's size) is taken back whole.

#include <cstdint>

#include "toolkit/SysUtils.h"

class TAppendFile {
public:
    // Creates FileName, or empties the file of that name. Raises EFileError, which names
    // the file and says why, when it cannot be written.
    explicit TAppendFile(const String& FileName);
    // Puts what is written on the disk; a failure there is no longer anyone's to hear.
    ~TAppendFile();
    TAppendFile(const TAppendFile&) = delete;
    TAppendFile& operator=(const TAppendFile&) = delete;

    const String& FileName() const { return FFileName; }
    // Appends Row whole, or raises EFileError with the file as it was before it. After a
    // failure the file takes nothing more.
    void Write(const std::string& Row);
    // Bytes written and kept.
    int64_t Size() const { return FSize; }

private:
    [[noreturn]] void Fail(int Code);

    String FFileName;
    int FHandle = -1;
    int64_t FSize = 0;
    // When the rows were last put on the disk, on the steady clock, in milliseconds.
    int64_t FSynced = 0;
};
