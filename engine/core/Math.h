// Vector, rotation and colour helpers of the engine: Y up, left-handed, +Z forward; Euler angles
// in degrees, applied Z then X then Y, read back in [0, 360).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 right{1, 0, 0};

// Rotation from Euler angles in degrees (Z first, then X, then Y).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
// Euler angles in degrees, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
inline Quaternion Identity() { return Quaternion{1, 0, 0, 0}; }
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
// Angle in [0, 360).
float Repeat360(float degrees);
// True when both are within a small tolerance, as the engine compares vectors.
bool Approximately(float a, float b, float eps = 1e-5f);

}  // namespace math
}  // namespace engine
