#pragma once
// The PC-side limits every protection dialog edits and the run checks: the
// upper and lower voltage and current limits with their switches, and the
// first monitor sample's exemption.

#include "config/ConfigSettings.h"

namespace ivra {

// 0 when the limits are in order, else the message: 363 when both voltage
// limits are in use and the lower one is not below the upper one, 364 the
// same for current.
int SoftLimitOrderMessage(const ProtectionSettings& soft);

// The nine PC-side values: what a protection dialog hands back on OK.
void StoreSoftLimits(const ProtectionSettings& from, ProtectionSettings& to);

} // namespace ivra
