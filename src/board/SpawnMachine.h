#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

// Decoration: spawns copies of a template beside itself at random intervals and shoots each one
// upward with a random sideways spread.
class SpawnMachine : public platform::Component {
  public:
    std::string element;  // template path of the spawned copies
    float time_min = 0.2f;
    float time_max = 1.0f;
    float force_min = 10000.0f;
    float force_max = 15000.0f;
    float last_time = -1.0f;  // the current interval; negative until drawn
    float curTime = 0;
    float lifeTime = 3.0f;  // seconds a copy lives

    void update() override;
    // Creates one copy and pushes it; null when the template is unknown.
    platform::GameObject* spawn();

    // A small body: one push (a force over one fixed tick, unit mass), then gravity.
    class Body : public platform::Component {
      public:
        platform::Vector2 velocity;
        float gravity = -980.0f;  // units per second squared
        void addForce(platform::Vector2 force);
        void update() override;
    };

  private:
    float drawInterval() const;
};
