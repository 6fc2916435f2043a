#pragma once
#include "engine/scene/ValueKind.h"

namespace engine {

// The kinds of field values, each in its own file of engine/scene/kinds/.
const ValueKind& BoolValues();
const ValueKind& IntValues();
const ValueKind& FloatValues();
const ValueKind& StringValues();
const ValueKind& Vector2Values();
const ValueKind& Vector3Values();
const ValueKind& RotationValues();
const ValueKind& ColorValues();
const ValueKind& EnumValues();
const ValueKind& ListValues();
const ValueKind& StructValues();
const ValueKind& ReferenceValues();
const ValueKind& AssetValues();
const ValueKind& OperationCallValues();
const ValueKind& LayerMaskValues();

} // namespace engine
