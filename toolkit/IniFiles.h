#pragma once
// A small store of a program's settings in an INI file of the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config): what a program remembers of its user's choices.

#include <memory>

#include "toolkit/SysUtils.h"

// The file is read once, when the store is made; a file that is not there is an empty store.
// A file that cannot be read, or is not an INI file, gives an empty store too, and says why
// (ReadProblem). Writing changes the store; UpdateFile writes the whole of it to the file,
// which replaces the old one at once, so that no reader ever finds half of it.
class TIniFile {
public:
    // Name is the file's name alone, without folders.
    explicit TIniFile(const String& Name);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    // The whole path.
    const String& FileName() const { return FFileName; }
    // Why the file's values are not used ("" when they are, or when there is no file).
    const String& ReadProblem() const { return FReadProblem; }

    bool ValueExists(const String& Section, const String& Ident) const;
    String ReadString(const String& Section, const String& Ident, const String& Default) const;
    void WriteString(const String& Section, const String& Ident, const String& Value);
    // False, with the reason in WriteProblem, when the file could not be written.
    bool UpdateFile();
    const String& WriteProblem() const { return FWriteProblem; }

private:
    struct TNative;
    std::unique_ptr<TNative> FNative;
    String FFileName, FReadProblem, FWriteProblem;
};
