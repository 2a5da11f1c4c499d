// The floor under a native of two NUMBERs: the same JNI calls, and no arithmetic.

#include <jni.h>

extern "C" JNIEXPORT jbyteArray JNICALL Java_Natives_empty(JNIEnv* env, jclass /*receiver*/, jbyteArray a,
                                                           jbyteArray b) {
  const jsize length = env->GetArrayLength(a);
  jbyte* first = env->GetByteArrayElements(a, nullptr);
  env->GetArrayLength(b);
  jbyte* second = env->GetByteArrayElements(b, nullptr);
  jbyteArray result = env->NewByteArray(length);
  env->SetByteArrayRegion(result, 0, length, first);
  env->ReleaseByteArrayElements(a, first, 0);
  env->ReleaseByteArrayElements(b, second, 0);
  return result;
}
