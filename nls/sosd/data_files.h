// Finding and reading NLS data files, whether the operating system or the virtual-file layer serves them.
#pragma once

#include <span>
#include <string_view>

#include "slx.h"
#include "slz.h"

namespace vornik::nls {

/** The name under which NLS is known to the virtual-file layer, and the two packages that may serve it. */
inline constexpr const char* kComponent = "nls";
inline constexpr const char* kFullPackage = "xalei";
inline constexpr const char* kReducedPackage = "xaliicus";

enum class DataDirectory : u8 { Profile, Current, OlderRelease };

/** Opens the data file of that name for reading; null when the directory is not configured or lacks it. */
slxcfhnd* open_data_file(DataDirectory directory, const char* name);

/** False when fewer than `size` bytes could be read. */
bool read_exactly(slxcfhnd* file, void* buffer, u64 size);

/** The bytes that the file holds; 0 when that cannot be told. */
u64 size_of(const slxcfhnd* file);

/** Moves to an offset from the start; false when that fails. */
bool seek_to(slxcfhnd* file, u32 offset);

/** Copies a variable's value, unterminated. Returns its length; negative when it is unset or does not fit. */
i32 read_variable(std::string_view name, std::span<char> buffer);

/** The same for the installation's home, which lies above the library's folder when VORNIK_HOME is not set. */
i32 read_home(std::span<char> buffer);

}  // namespace vornik::nls
