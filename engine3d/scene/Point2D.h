// A point of the table plane in millimetres: X across the table, Y along it.
#pragma once

struct Point2D {
    double X = 0.0;
    double Y = 0.0;
};
