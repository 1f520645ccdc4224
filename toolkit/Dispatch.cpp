/*
 * Sends exceptions to one replaceable sink, or to standard error when none is set, and tracks open
 * dispatch scopes.
 */
#include "toolkit/private/Dispatch.h"

#include <iostream>
#include <utility>

#include "toolkit/SysUtils.h"

namespace {
TExceptionSink Sink;
// A count, so leaving a nested scope keeps the outer one active.
int DispatchDepth = 0;
}  // namespace

TExceptionSink SetExceptionSink(TExceptionSink Value) { return std::exchange(Sink, std::move(Value)); }

void ReportException(const std::exception& E) {
    if (Sink) Sink(E);
    else std::cerr << E.what() << '\n';
}

void ReportUnknownException() { ReportException(Exception("Unknown error")); }

TDispatchScope::TDispatchScope() { ++DispatchDepth; }
TDispatchScope::~TDispatchScope() { --DispatchDepth; }
bool TDispatchScope::Active() { return DispatchDepth > 0; }
