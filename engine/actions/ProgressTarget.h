#pragma once
// Something that shows a percentage (0..100) and can be driven by a progress action.

namespace engine {

class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    // Shows the percentage (0..100).
    virtual void setPercentage(float) = 0;
    // The percentage shown now.
    virtual float percentage() const = 0;
};

}  // namespace engine
