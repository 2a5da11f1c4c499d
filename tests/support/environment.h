#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace vornik::test {

/** Makes the build folder the installation home and drops every other setting that the library reads. */
inline void use_build_folder_as_home() {
  std::vector<std::string> settings;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    for (const std::string_view prefix : {"NLS_", "NCHAR_", "VOR_", "VORNIK_", "ZKV_"}) {
      if (text.starts_with(prefix)) settings.emplace_back(text.substr(0, text.find('=')));
    }
  }
  for (const std::string& name : settings) unsetenv(name.c_str());
  setenv("VORNIK_HOME", VORNIK_BUILD_DIR, 1);
}

/** Sets a variable for a scope, after which it is unset. */
class Variable {
 public:
  Variable(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~Variable() { unsetenv(name_); }

 private:
  const char* name_;
};

}  // namespace vornik::test
