#pragma once

class IPlugBase;

// Builds the equalizer's panel for a plug-in (the background, then the
// knobs and the switch in drawing order, each bound to its parameter) and
// attaches it. False when some part of it, its back buffer included, could
// not be made.
bool AttachEqEditor(IPlugBase& plugin);
