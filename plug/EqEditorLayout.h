#pragma once

class IEditorLink;
class IPlugBase;

// The equalizer's panel for a plug-in: the background, then the knobs and
// the switch in drawing order, each bound to its parameter.
IEditorLink* BuildEqEditor(IPlugBase& plugin);
