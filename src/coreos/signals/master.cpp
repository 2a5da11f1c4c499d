#include "sslss.h"

#define OPERATION(name) \
  { #name, reinterpret_cast < sslssfunc>(name) }

const sslssfuncent sslssFuncPointers[SSLSS_FUNC_COUNT]{
    OPERATION(sslssreghdlr), OPERATION(sslssmodhdlr), OPERATION(sslsssuspend), OPERATION(sslssunreghdlr),
    OPERATION(sslssalck),    OPERATION(sslssinit),    OPERATION(sslssterm),
};

extern "C" sslssfunc sslssGetMasterFunc_vorcore(u32 index) {
  return index < SSLSS_FUNC_COUNT ? sslssFuncPointers[index].function : nullptr;
}

extern "C" __attribute__((weak, alias("sslssGetMasterFunc_vorcore"))) sslssfunc sslssGetMasterFunc(u32 index);
