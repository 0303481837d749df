// Pointer events of an object as listener lists, for scene data that binds handlers to an object without
// a widget (press-and-hold buttons bind pointer down and up here).
#pragma once

#include "engine/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    UiEvent<const PointerEventData&> pointerDown;
    UiEvent<const PointerEventData&> pointerUp;
    UiEvent<const PointerEventData&> pointerClick;

    void OnPointerDown(PointerEventData& data) override { pointerDown.Invoke(data); }
    void OnPointerUp(PointerEventData& data) override { pointerUp.Invoke(data); }
    void OnPointerClick(PointerEventData& data) override { pointerClick.Invoke(data); }
};

} // namespace engine::ui
