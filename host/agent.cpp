// The JVMTI agent that makes a stock virtual machine a host of libvornik.so: it brings NLS up from the environment and
// gives every thread a longer JNI function table, with GetNlsObject in it.

#include <dlfcn.h>
#include <jvmti.h>

#include <algorithm>
#include <array>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "jhost.h"
#include "lxh.h"
#include "slz.h"
#include "src/support/locks.h"

namespace vornik::host {
namespace {

constexpr const char* kBuiltInLanguage = "AMERICAN_AMERICA.US7ASCII";

// Written once, before any Java code runs, and kept for the life of the process.
constinit lxglo area{};
constinit lxhnd handle{};
constinit ldxctx date_context{};

void* get_nls_object(void* /*env*/, i32 request) {
  switch (request) {
    case JHOST_LANGUAGE_HANDLE: return &handle;
    case JHOST_NLS_AREA: return &area;
    case JHOST_DATE_CONTEXT: return &date_context;
    default: return nullptr;
  }
}

/** The natives always name their format, so a default one that does not compile only earns a warning. */
void begin_date_context(lxobjtab* table) {
  const ldxerrcb give_up = [](ldxctx* ctx, i32 error) {
    std::longjmp(*static_cast<std::jmp_buf*>(ctx->callback_argument), error);
  };
  std::jmp_buf on_error;
  if (setjmp(on_error) == 0) {
    ldxnbeg(&date_context, &handle, give_up, &on_error, table, &area);
  } else {
    std::fputs("Vornik: the default date format cannot be used to read dates; check NLS_DATE_FORMAT\n", stderr);
  }
  date_context.callback = nullptr;
  date_context.callback_argument = nullptr;
}

/**
 * Without its data a home serves only AMERICAN_AMERICA.US7ASCII, which every language would silently become: one line
 * says which home was tried, and the machine goes on with the built-in objects.
 */
void report_missing_data() {
  char home[PATH_MAX];
  slerr error{};
  const i32 length = slzgethome(&error, home, sizeof home);
  const char* named = std::getenv(SLZ_HOME_VARIABLE);
  const char* source = named != nullptr && *named != '\0' ? "named by VORNIK_HOME" : "VORNIK_HOME is not set";
  if (length > 0) {
    std::fprintf(stderr, "Vornik: the home %.*s (%s) has no language data, so every language is %s\n", length, home,
                 source, kBuiltInLanguage);
  } else {
    std::fprintf(stderr, "Vornik: no home was found (%s), so every language is %s\n", source, kBuiltInLanguage);
  }
}

bool bring_nls_up() {
  u32 status = LX_STATUS_OK;
  lxobjtab* table = lxlinit(nullptr, 1, &status);
  if (table == nullptr) return false;
  if (status == LX_STATUS_BUILT_IN_DATA) report_missing_data();
  lxinitc(&area, table, nullptr, 0);
  if (lxhLangEnv(&handle, LX_ENV_LENIENT, &area) == nullptr) return false;
  begin_date_context(table);
  return true;
}

/** How many entries the standard function table has in a version of JNI. */
size_t standard_entries(jint version) {
  constexpr jint kVersion19 = 19 << 16;
  constexpr jint kVersion24 = 24 << 16;
  return version >= kVersion24 ? 236 : version >= kVersion19 ? 235 : 234;
}

using FunctionTable = std::array<const void*, JHOST_NLS_ENTRY + 1>;

FunctionTable extended(JNIEnv* env) {
  FunctionTable table{};
  std::copy_n(reinterpret_cast<const void* const*>(env->functions), standard_entries(env->GetVersion()), table.begin());
  table[JHOST_MARK_ENTRY] = jhost_mark;
  table[JHOST_NLS_ENTRY] = reinterpret_cast<const void*>(get_nls_object);
  return table;
}

// The machine's own threads, the finalizer among them, start before it has finished tuning its table. They get an early
// copy, and all later threads one that is made when the machine is up.
constinit pthread_mutex_t tables_mutex = PTHREAD_MUTEX_INITIALIZER;
constinit FunctionTable early_table{};
constinit FunctionTable final_table{};
constinit FunctionTable* current_table = &early_table;

void JNICALL on_thread_start(jvmtiEnv* /*tools*/, JNIEnv* env, jthread /*thread*/) {
  const LockGuard guard{tables_mutex};
  if ((*current_table)[JHOST_NLS_ENTRY] == nullptr) *current_table = extended(env);
  env->functions = reinterpret_cast<const JNINativeInterface_*>(current_table->data());
}

void JNICALL on_machine_up(jvmtiEnv* tools, JNIEnv* env, jthread thread) {
  {
    const LockGuard guard{tables_mutex};
    current_table = &final_table;
  }
  on_thread_start(tools, env, thread);
}

bool watch_threads(JavaVM* machine) {
  jvmtiEnv* tools = nullptr;
  if (machine->GetEnv(reinterpret_cast<void**>(&tools), JVMTI_VERSION_9) != JNI_OK) return false;
  jvmtiCapabilities capabilities{};
  capabilities.can_generate_early_vmstart = 1;
  jvmtiEventCallbacks callbacks{};
  callbacks.VMInit = on_machine_up;
  callbacks.ThreadStart = on_thread_start;
  return tools->AddCapabilities(&capabilities) == JVMTI_ERROR_NONE &&
         tools->SetEventCallbacks(&callbacks, sizeof callbacks) == JVMTI_ERROR_NONE &&
         tools->SetEventNotificationMode(JVMTI_ENABLE, JVMTI_EVENT_VM_INIT, nullptr) == JVMTI_ERROR_NONE &&
         tools->SetEventNotificationMode(JVMTI_ENABLE, JVMTI_EVENT_THREAD_START, nullptr) == JVMTI_ERROR_NONE;
}

jint refuse_to_load(const char* reason) {
  std::fprintf(stderr, "Vornik: %s\n", reason);
  return JNI_ERR;
}

}  // namespace
}  // namespace vornik::host

using namespace vornik::host;

extern "C" JNIEXPORT jint JNICALL Agent_OnLoad(JavaVM* machine, char* /*options*/, void* /*reserved*/) {
  if (!bring_nls_up()) return refuse_to_load("the language data cannot be loaded; check VORNIK_HOME and NLS_LANG");
  return watch_threads(machine) ? JNI_OK : refuse_to_load("this virtual machine does not tell an agent of its threads");
}

// The machine also looks for natives in its agents, so this one can be called exactly when the agent is there.
extern "C" JNIEXPORT jstring JNICALL Java_vornik_sql_NativeLibrary_path(JNIEnv* env, jclass /*receiver*/) {
  Dl_info library{};
  char path[PATH_MAX];
  const bool found =
      dladdr(reinterpret_cast<const void*>(jldx_err), &library) != 0 && realpath(library.dli_fname, path) != nullptr;
  return found ? env->NewStringUTF(path) : nullptr;
}
