#pragma once

// The three audio entries of the effect record.
enum class ProcessEntry
{
  Replacing, // processReplacing, float
  Adding,    // process, float, onto what the outputs hold
  Double     // processDoubleReplacing
};

constexpr ProcessEntry kProcessEntries[] = {ProcessEntry::Replacing, ProcessEntry::Adding,
                                            ProcessEntry::Double};

// The entry's field name in the effect record.
const char* NameOf(ProcessEntry entry);
