// A render resource that follows the device's life cycle. Implemented by RenderResource<T>; called by
// ResourceController's walks over the resource store when the device is created, reset, lost and released.
#pragma once

class IResourceBase {
public:
    virtual bool Restore() = 0;
    virtual bool Create() = 0;
    virtual bool Invalidate() = 0;
    virtual bool Release() = 0;
    virtual ~IResourceBase() = default;
};
