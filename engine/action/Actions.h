// Every action of the engine in one include.
#pragma once
#include "action/Action.h"
#include "action/ActionCatmullRom.h"
#include "action/ActionComposite.h"
#include "action/ActionEase.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "action/ActionLook.h"
#include "action/ActionManager.h"
#include "action/ActionTransform.h"
#include "action/PointArray.h"
#include "action/Tween.h"
