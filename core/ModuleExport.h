#pragma once

// What a plug-in module exports: its entries, by their plain C names.
#if defined(_WIN32)
#define ORVEL_EXPORT extern "C" __declspec(dllexport)
#else
#define ORVEL_EXPORT extern "C" __attribute__((visibility("default")))
#endif
