#pragma once

class IGraphicsLice;
class IPlugBase;

// The equalizer's panel for a plug-in: the background, then the knobs and
// the switch in drawing order, each bound to its parameter. None when some
// part of it could not be made.
IGraphicsLice* BuildEqEditor(IPlugBase& plugin);
