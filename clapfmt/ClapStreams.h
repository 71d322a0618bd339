#pragma once

#include "clapfmt/ClapInterface.h"

#include <cstddef>
#include <vector>

// A host's stream may take or give fewer bytes than asked at each call.

// Writes every byte; false when the stream reports an error or takes none.
bool WriteWholeStream(const clap_ostream_t& stream, const void* bytes, size_t count);
// Reads to the end of the stream, at most limit bytes; false on an error, a
// call that claims more bytes than were asked for, or more than limit bytes.
bool ReadWholeStream(const clap_istream_t& stream, std::vector<unsigned char>& bytes, size_t limit);
