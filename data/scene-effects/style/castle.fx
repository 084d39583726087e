// The castle room: its table furniture (rails, apron and legs in dark walnut), its textures and room mesh variants.
texture txtr_rail_long < string file = "rail_long_castle.png"; >;
texture txtr_rail_short < string file = "rail_short_castle.png"; >;
texture txtr_apron < string file = "apron_castle.png"; int autouse = 1; >;
texture txtr_leg < string file = "leg_castle.png"; int autouse = 1; >;

// The castle room: its textures and the variant of each room mesh.
texture txtr_room_floor < string file = "room_floor_castle.png"; int autouse = 1; >;
texture txtr_room_podium < string file = "room_podium_castle.png"; int autouse = 1; >;
texture txtr_room_round_wall < string file = "room_round_wall_castle.png"; int autouse = 1; >;
texture txtr_room_flat_wall < string file = "room_flat_wall_castle.png"; int autouse = 1; >;
texture txtr_room_ceil < string file = "room_ceil_castle.png"; int autouse = 1; >;
texture txtr_room_posters < string file = "room_posters_castle.png"; int autouse = 1; >;
texture txtr_far_decor < string file = "room_far_decor.png"; int autouse = 1; >;
mesh RoomFloor < string file = "RoomFloor3%SIZE%"; >;
mesh RoomPodium < string file = "RoomPodium3%SIZE%"; >;
mesh RoomRoundWall < string file = "RoomRoundWall3%SIZE%"; >;
mesh RoomFlatWall < string file = "RoomFlatWall3%SIZE%"; >;
mesh RoomCeil < string file = "RoomCeil3%SIZE%"; >;
mesh RoomPosters < string file = "RoomPosters3%SIZE%"; >;
mesh RoomFarDecor < string file = "RoomFarDecor%SIZE%"; >;
mesh RoomCeilLamp < string file = "RoomCeilLamp3%SIZE%"; >;
