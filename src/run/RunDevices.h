#pragma once
// The instrument of each series as the run controller reaches it: the run
// role the series plays, its command role, its link, and the few things a
// series does beyond its role (the Lom's node before its output-off, the
// Narla's self test, mode word and phase layout). The frame makes the run
// dialog's device from its own driver; tests make it from theirs.

#include "run/RunController.h"

namespace ivra {

class CDuv4w;
class CLom;
class CMox;
class CNarla;
class CZok;
class LegacyDriver;

RunDevice runDeviceOf(CMox& mox);
// Sov, Tiv, Duv3w and Kev.
RunDevice runDeviceOf(LegacyDriver& driver);
// The node whose output the output-off button switches off is the frame's
// (config.iface.Node), as the run start addresses it.
RunDevice runDeviceOf(CLom& lom, const ConfigSettings& config);
RunDevice runDeviceOf(CNarla& narla);
RunDevice runDeviceOf(CDuv4w& duv4w);
RunDevice runDeviceOf(CZok& zok);

} // namespace ivra
