/*
 * Remembers the most recently constructed application and forgets it only when that same object is
 * destroyed.
 */
#include "engine/core/Application.h"

namespace engine {

namespace {
Application* g_instance = nullptr;
}

Application::Application() { g_instance = this; }

Application::~Application() {
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::instance() { return g_instance; }

}  // namespace engine
