// The table by which a sort object names its code.

#include <iterator>

#include "lxcmp.h"

extern "C" constinit const lxsfslot lxsftb[] = {
    {.key_maker = nullptr},                         //
    {.key_maker = lxsmdth}, {.comparer = lxscdth},  //
    {.key_maker = lxsmtth}, {.comparer = lxsctth},  //
    {.key_maker = lxsmdja}, {.comparer = lxscdja},  //
    {.key_maker = lxsmdcf}, {.comparer = lxscdcf},  //
    {.key_maker = lxsmasc}, {.comparer = lxscasc},
};

extern "C" constinit const u64 lxsftb_size = std::size(lxsftb);
