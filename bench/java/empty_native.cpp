// The floor under the natives: the same JNI calls as theirs, and no work.

#include <jni.h>

#include <algorithm>

namespace {

constexpr jsize kRoom = 22;

}  // namespace

/** As a native of two NUMBERs. */
extern "C" JNIEXPORT jbyteArray JNICALL Java_Natives_empty(JNIEnv* env, jclass /*receiver*/, jbyteArray a,
                                                           jbyteArray b) {
  jbyte first[kRoom];
  jbyte second[kRoom];
  const jsize length = env->GetArrayLength(a);
  env->GetByteArrayRegion(a, 0, std::min(length, kRoom), first);
  const jsize other = env->GetArrayLength(b);
  env->GetByteArrayRegion(b, 0, std::min(other, kRoom), second);
  jbyteArray result = env->NewByteArray(length);
  env->SetByteArrayRegion(result, 0, length, first);
  return result;
}

/** As a native of one NUMBER or DATE and an int. */
extern "C" JNIEXPORT jbyteArray JNICALL Java_Natives_emptyUnary(JNIEnv* env, jclass /*receiver*/, jbyteArray a,
                                                                jint /*count*/) {
  jbyte bytes[kRoom];
  const jsize length = std::min(env->GetArrayLength(a), kRoom);
  env->GetByteArrayRegion(a, 0, length, bytes);
  jbyteArray result = env->NewByteArray(length);
  env->SetByteArrayRegion(result, 0, length, bytes);
  return result;
}
