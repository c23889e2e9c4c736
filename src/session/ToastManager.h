#pragma once

#include <string>

class ObjectPool;
namespace platform {
class GameObject;
}

// Short floating messages. The toasts come from one pool that lives for the whole run; each
// toast is a child of the session's toast container (ScreenObjects::toastPool) of the current screen.
class ToastManager {
  public:
    static constexpr float kDefaultTime = 2.5f;

    // Shows `info` for `time` seconds. Without useLastToast the last toast is reused only when it
    // is still showing exactly this text (the same message is never shown twice at once);
    // otherwise a free toast is taken from the pool, or a new one made from "Prefab/Toast".
    static void showToast(const std::string& info, bool useLastToast = false, float time = kDefaultTime);
    static void hideLastToast();
    // How many toasts were shown so far: a panel that compares it when it closes with what it was
    // when the panel opened knows whether the last toast is one of its own.
    static unsigned shownCount();
    // Logs "list available : N" and "list in use : M".
    static void logToastLength();

    // The pool (created on first use and again if missing).
    static ObjectPool& getPool();
    // The toast used last, when it still exists.
    static platform::GameObject* lastToast();
};
