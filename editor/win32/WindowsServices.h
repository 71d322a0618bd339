#pragma once

#include "core/DynString.h"
#include "editor/IColourARGB.h"
#include "editor/FileAction.h"

#include <windows.h>

// Thin wrappers over the system's prompts and the shell, for the editor
// operations a product may offer: nothing here is called while the panel runs.

// The folder of the module's file (the program's for none), with its
// trailing backslash.
void ModuleFolder(HMODULE module, DynString& folder);

// The system's save or open prompt, starting in the folder when one is given;
// the chosen path, or the empty text when the user cancels.
void PromptForFile(HWND owner, DynString& path, FileAction action, const char* startFolder);

// The system's colour prompt, fully open, titled with the prompt; the custom
// colours (16 of them) are kept by the caller between prompts. True, and the
// colour's red, green and blue replaced, when the user accepts.
bool PromptForColour(HWND owner, IColourARGB& colour, const char* prompt, COLORREF* customColours);

// Opens the address with the shell after an optional yes/no question, when
// the machine is online; shows the failure text otherwise.
bool OpenAddress(HWND owner, const char* address, const char* title, const char* confirmText,
                 const char* failureText);
