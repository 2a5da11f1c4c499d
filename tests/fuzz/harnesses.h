// Each harness runs one input through a part of the library that takes outside bytes.
#pragma once

#include "tests/fuzz/input.h"
#include "tests/fuzz/locales.h"

namespace vornik::fuzz {

using Harness = void(Input& input, const Locales& locales);

Harness numbers, number_texts, dates, conversion, strings, comparison, data_files, language_names, settings;

/** The next text as it is, or made into a valid NUMBER. Never empty. */
std::string number_from(Input& input);

}  // namespace vornik::fuzz
