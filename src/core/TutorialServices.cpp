/*
 * Holds the program's single set of tutorial services, created on first use.
 */
#include "core/TutorialServices.h"

namespace core {

TutorialServices& tutorialServices()
{
    static TutorialServices services;
    return services;
}

}  // namespace core
