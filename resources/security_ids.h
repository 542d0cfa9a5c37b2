// Resource ids of the Security dialog (the wallet's automatic closing).
#pragma once

#define IDD_SECURITY 110
#define IDC_AUTO_CLOSE_PERIOD 1050
#define IDC_AUTO_CLOSE_LABEL 1527
