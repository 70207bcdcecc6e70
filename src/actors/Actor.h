// Actor.h -- the abstract world object: the player, the enemies and the bullets.
//
// An actor's position is the centre of its sprite and its origin half the
// sprite's size, so it covers (position - origin, 2 * origin). The gameplay
// screen tells actors apart by GetName alone.
#pragma once

#include <raylib.h>

#include <string>

class Actor {
public:
    virtual ~Actor() = 0;  // concrete actors release what they loaded

    virtual Vector2 GetPosition();      // centre of the sprite, window pixels
    virtual Vector2 GetOrigin();        // half the sprite's width and height
    virtual std::string GetName() = 0;  // "Player", "Enemy" or "Bullet"
    virtual float GetRotation();        // always 0 in this game
    virtual void Die();                 // told it was hit; does nothing here
    virtual void Think();               // act and draw for one frame; does nothing here

protected:
    Vector2 position = {0.0f, 0.0f};
    Vector2 origin = {0.0f, 0.0f};
    float rotation = 0.0f;
    Texture2D texture = {};
    std::string name = "Unnamed Actor";
};
