#pragma once

// One replaceable implementation of a platform service. The real one is used
// unless a test installs a double; Install(nullptr) restores the real one.
template <typename Service, typename RealImpl>
class Seam
{
public:
    static Service &Current()
    {
        static RealImpl real;
        return sOverride ? *sOverride : real;
    }
    static void Install(Service *replacement) { sOverride = replacement; }

private:
    static inline Service *sOverride = nullptr;
};
