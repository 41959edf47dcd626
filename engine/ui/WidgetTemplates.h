#pragma once
// Widget component types for JSON templates (Resources.h). Call once at start-up, before the
// first template is built. Values, all optional:
//   {"type":"RectTransform","anchorMin":[x,y],"anchorMax":[x,y],"pivot":[x,y],"size":[w,h]}
//       (the position is the object's "position": its pivot relative to the parent's pivot)
//   {"type":"Canvas","sortingOrder":0,"overrideSorting":false}
//   {"type":"CanvasScaler","referenceResolution":[720,1280],"match":0}
//   {"type":"CanvasGroup","alpha":1,"interactable":true,"blocksRaycasts":true}
//   {"type":"Image","sprite":"path","color":"#RRGGBB[AA]","fill":1,"raycastTarget":true}
//   {"type":"Text","text":"...","color":"#RRGGBB[AA]","fontSize":24,"alignment":"MiddleCenter",
//    "richText":true,"raycastTarget":false}
//   {"type":"Button","interactable":true}   {"type":"Toggle","isOn":false}
//   {"type":"Slider","min":0,"max":1,"value":0,"wholeNumbers":false}   {"type":"Scrollbar","value":1}
//   {"type":"ScrollRect","vertical":true,"content":"Viewport/Content"}   (path below the object)
//   {"type":"InputField","characterLimit":0}   {"type":"EventTrigger"}
//   {"type":"GridLayoutGroup","cellSize":[w,h],"spacing":[x,y],"columns":N}
//   {"type":"VerticalLayoutGroup"|"HorizontalLayoutGroup","spacing":0,"controlChildCrossSize":false}
//   layout groups also take "padding":[left,right,top,bottom] and "childAlignment".

namespace engine {

// The localised label, {"type":"LocalizedText","term":"MaxLevel"}, is registered by
// registerLocalizationComponents (engine/localization/LocalizedText.h), which sits above the widgets.
void registerWidgetComponents();

}  // namespace engine
