#pragma once
// The actions that change one property of a node over time, in one include for scenes that use
// several of them.

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleTo.h"
