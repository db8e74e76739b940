// Something that holds a resource until it is disposed: a content lease, a capture scope. Dispose
// gives the resource back; a second call does nothing.
#pragma once

namespace game {

class IDisposable {
  public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace game
