// The wood room's table furniture: rails, apron and legs in honey oak.
texture txtr_rail_long < string file = "rail_long_wood.png"; >;
texture txtr_rail_short < string file = "rail_short_wood.png"; >;
texture txtr_apron < string file = "apron_wood.png"; int autouse = 1; >;
texture txtr_leg < string file = "leg_wood.png"; int autouse = 1; >;
