#pragma once
// Resources compiled into the executable (stored layouts, the photograph): the program
// reads no files at run time. The build turns each resource file into an array that
// registers itself under its file name.

#include <cstddef>
#include <cstdint>
#include <span>

#include "toolkit/SysUtils.h"

void RegisterResource(const String& Name, const uint8_t* Data, std::size_t Size);
// Raises EInvalidOperation naming the resource when it was not compiled in.
std::span<const uint8_t> FindResource(const String& Name);
bool HasResource(const String& Name);

struct TResourceRegistration {
    TResourceRegistration(const char* Name, const uint8_t* Data, std::size_t Size) {
        RegisterResource(Name, Data, Size);
    }
};
