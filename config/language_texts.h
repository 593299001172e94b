// The texts of the chosen language in the DefineTable, where every page, box and message takes
// them as %ID% variables. From weakest to strongest:
//   1. the installer's built-in texts in the language (lang/builtin_texts.h), English for any
//      it lacks;
//   2. the default language's props.xml (cfg\props.xml): every String, so that a text the
//      language's own props.xml lacks is at least shown in the default language; but for another
//      language not the Strings that override a built-in text, whose wording was written for
//      the default language: the built-in text in the chosen language reads better;
//   3. the chosen language's props.xml (cfg\lang\<tag>\props.xml), when it is not the default.
// defines.xml and the attached defines, loaded after, are stronger still, as they always were.
// For a package of one language this is what the installer has always done (props.xml over
// the English built-in texts, which it showed for the ids props.xml leaves out).
#pragma once

#include <string>

#include "config/define_table.h"
#include "config/property_table.h"

// languageProps: null when the chosen language is the default.
void SetLanguageTexts(DefineTable& defines, const std::string& language, const PropertyTable& defaultProps,
                      const PropertyTable* languageProps);
