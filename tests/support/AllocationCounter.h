#pragma once

// Counts calls of the global operator new in this test program.
long AllocationCount();
