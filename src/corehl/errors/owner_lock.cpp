#include "src/corehl/errors/owner_lock.h"

namespace vornik::core {

bool create_owner_lock(sltsctx* threads, sltsmx& mutex, sltstid& owner) {
  if (sltstidinit(threads, &owner) != 0) return false;
  if (lwemmxi(threads, &mutex, &owner) == 0) return true;
  sltstiddestroy(threads, &owner);
  return false;
}

bool destroy_owner_lock(sltsctx* threads, sltsmx& mutex, sltstid& owner) {
  if (owner == nullptr) return true;
  if (sltsmxd(threads, &mutex) != 0) return false;
  sltstiddestroy(threads, &owner);
  return true;
}

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 lwemmxi(sltsctx* threads, sltsmx* mutex, sltstid* owner) {
  sltstan(threads, owner);
  return sltsmxi(threads, mutex);
}

extern "C" i32 lwemmxa(sltsctx* threads, sltsmx* mutex, sltstid* owner) {
  if (sltstcu(owner) != 0) return 0;
  sltsmna(threads, mutex);
  sltstgi(threads, owner);
  return 1;
}

extern "C" void lwemmxr(sltsctx* threads, sltsmx* mutex, sltstid* owner, i32 taken) {
  if (taken == 0) return;
  sltstan(threads, owner);
  sltsmnr(threads, mutex);
}
